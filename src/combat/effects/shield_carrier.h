#pragma once
// What a power shield tells the ship that carries it. The shield carrier implements it; the
// shield finds it among its ancestors.

class ShieldCarrier {
  public:
    virtual ~ShieldCarrier() = default;
    /// The carried shield has died.
    virtual void OnShieldLose() = 0;
};
