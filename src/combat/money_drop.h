#pragma once
// A prepared loot drop that carries kill money. A killing plasma hit raises the first drop of
// an entity; the money pickups implement this.

class MoneyDrop {
  public:
    virtual ~MoneyDrop() = default;
    virtual void AddMoney(int amount) = 0;
};
