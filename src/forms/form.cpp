/*
 * Opening and closing a form set its flags and notify its observers.
 */
#include "forms/form.h"

namespace vz {

Form::Form(std::string name, std::string caption, int clientWidth, int clientHeight)
    : name_(std::move(name)),
      caption_(std::move(caption)),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight) {}

void Form::open() {
    closed_ = false;
    visible_ = true;
    notify();
}

void Form::close() {
    // The handler runs before the flags change, so if it throws the form stays open and visible.
    if (onClose)
        onClose();
    closed_ = true;
    visible_ = false;
    notify();
}

}  // namespace vz
