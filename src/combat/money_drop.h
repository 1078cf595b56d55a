#pragma once
// A prepared loot drop that carries kill money. A killing plasma hit raises the first drop of
// an entity, and an entity splits its kill money into drops by their values; the money
// pickups implement this.

class MoneyDrop {
  public:
    virtual ~MoneyDrop() = default;
    virtual void AddMoney(int amount) = 0;
    /// The money the drop adds when collected; a drop without a value is never chosen.
    virtual int MoneyValue() const { return 0; }
};
