#include "forms/observable.h"

namespace vz {

void Observable::notify() {
    // An observer may add observers; index rather than iterate.
    for (std::size_t i = 0; i < observers_.size(); ++i)
        observers_[i]();
}

}  // namespace vz
