#pragma once
// What the wire tool asks of the sell tool above it.

#include <string_view>

class Wire;

class WireSellOffers {
  public:
    static constexpr std::string_view kServiceName = "WireSellOffers";
    virtual ~WireSellOffers() = default;

    /// Hides the sell warning and the sell offer.
    virtual void HideSellOffer() {}
    /// The sell tool takes the wire in wire mode, prices and highlights it.
    virtual void OfferWireForSale(Wire& /*wire*/) {}
};
