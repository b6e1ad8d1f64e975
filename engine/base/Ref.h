#pragma once
// Intrusive reference counting. `create()` functions hand back a RefPtr that owns
// one reference; parents, action and event managers keep their own references.
// Converting a temporary RefPtr into a raw pointer parks the object in the
// autorelease pool until the end of the frame, so `Node* n = Node::create();`
// stays valid for the rest of the frame instead of dangling.
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release() {
        if (--refCount_ == 0) delete this;
    }
    // Keeps one reference until the autorelease pool drains (end of frame).
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refCount_; }

private:
    uint32_t refCount_ = 1;
};

// Adopt tag: wrap a pointer whose reference the RefPtr takes over.
struct AdoptRef {};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(T* p, AdoptRef) : p_(p) {}
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const& { return p_; }
    // A temporary handed on as a raw pointer lives until the end of the frame.
    operator T*() && {
        T* p = p_;
        if (p_) { p_->autorelease(); p_ = nullptr; }
        return p;
    }
    T* detach() { T* p = p_; p_ = nullptr; return p; }
    void reset() { if (p_) p_->release(); p_ = nullptr; }

    template <class U>
    bool operator==(const RefPtr<U>& o) const { return p_ == o.get(); }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }

private:
    T* p_ = nullptr;
};

// Two-phase construction helper: allocate, run init(args...), hand back nothing on failure.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    RefPtr<T> p(new T(), AdoptRef{});
    if (!p->init(std::forward<Args>(args)...)) return nullptr;
    return p;
}

// Holds autoreleased objects; drained by the director at the end of every frame.
class AutoreleasePool {
public:
    static void add(Ref* r);
    static void drain();
    static size_t size();
};

}  // namespace engine
