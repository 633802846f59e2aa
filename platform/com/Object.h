#pragma once
// The object model of components: every interface derives from IUnknown and carries its
// identifier as IID; an object answers QueryInterface with a pointer to the interface asked
// for, or nullptr. Objects are held by std::shared_ptr; an interface pointer got through
// queryInterface shares the object's lifetime.
//
//   class Corvane_Exporter : public platform::com::Object<Stemwyn::_qvExporter> { ... };
//   auto exporter = platform::com::queryInterface<Stemwyn::_qvExporter>(object);
#include "Guid.h"
#include <memory>

namespace platform::com {

class IUnknown {
public:
    static constexpr Guid IID{0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    virtual ~IUnknown() = default;
    // The interface pointer for iid (to be static_cast to that interface), or nullptr.
    virtual void* QueryInterface(const Guid& iid) = 0;
};

// Implements QueryInterface for the interfaces listed; the first stands for the object's
// identity (IUnknown). An interface is found by its own IID only.
template <class First, class... Rest>
class Object : public First, public Rest... {
public:
    void* QueryInterface(const Guid& iid) override {
        if (iid == IUnknown::IID) return static_cast<IUnknown*>(static_cast<First*>(this));
        void* found = nullptr;
        ((found = found ? found : match<First>(iid)), ..., (found = found ? found : match<Rest>(iid)));
        return found;
    }

private:
    template <class I>
    void* match(const Guid& iid) {
        return iid == I::IID ? static_cast<void*>(static_cast<I*>(this)) : nullptr;
    }
};

// The interface T of obj, sharing obj's lifetime; empty when obj lacks it.
template <class T>
std::shared_ptr<T> queryInterface(const std::shared_ptr<IUnknown>& obj) {
    if (!obj) return {};
    void* p = obj->QueryInterface(T::IID);
    if (!p) return {};
    return std::shared_ptr<T>(obj, static_cast<T*>(p));
}

} // namespace platform::com
