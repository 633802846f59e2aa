// A shared library without component entry points, for the registration tool's refusal.
extern "C" int corvaneTestNothing() { return 0; }
