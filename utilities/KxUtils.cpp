#include "KxUtils.h"

// The sockets library needs no start-up here, so creating and releasing an instance does nothing.
KxUtils::KxUtils() = default;
KxUtils::~KxUtils() = default;

KxUtils& KxUtils::instance() {
    static KxUtils shared;
    return shared;
}
