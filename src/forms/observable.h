// Every state change of a control, menu item or form calls its observers; the view is one.
#pragma once

#include <functional>
#include <vector>

namespace vz {

class Observable {
  public:
    using Observer = std::function<void()>;
    Observable() = default;
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;
    virtual ~Observable() = default;

    void observe(Observer observer) { observers_.push_back(std::move(observer)); }

  protected:
    void notify();
    template <class T>
    void assign(T& field, T value) {
        if (field == value)
            return;
        field = std::move(value);
        notify();
    }

  private:
    std::vector<Observer> observers_;
};

}  // namespace vz
