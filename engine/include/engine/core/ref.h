#pragma once

#include <cassert>
#include <concepts>
#include <cstdint>

namespace engine {

namespace detail {
/// Shared by an object and the handles to it; outlives the object while handles remain.
struct Life {
  bool alive = true;
  std::uint32_t handles = 0;
};
}  // namespace detail

/// Base of everything a `Ref` can point at: game objects and components.
class Object {
 public:
  Object() : life_(new detail::Life) {}
  /// A copy is a new object: handles to the original never see it.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    life_->alive = false;
    if (life_->handles == 0) delete life_;
  }

 private:
  template <class>
  friend class Ref;
  detail::Life* life_;
};

/// A handle that tests false once its object or component has been destroyed. Keep these, never
/// raw pointers, to anything that can be destroyed. `T` may be an interface a component implements.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  requires std::derived_from<U, Object> && std::convertible_to<U*, T*> Ref(U* object)
      : ptr_(object), life_(object ? static_cast<const Object*>(object)->life_ : nullptr) {
    Retain();
  }
  /// A handle to `object`, part of `owner` (e.g. an interface of a component): false once
  /// `owner` is gone.
  Ref(T* object, const Object* owner)
      : ptr_(object), life_(object && owner ? owner->life_ : nullptr) {
    Retain();
  }
  template <class U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
      : ptr_(other.ptr_), life_(other.life_) {
    Retain();
  }
  Ref(const Ref& other) : ptr_(other.ptr_), life_(other.life_) { Retain(); }
  Ref(Ref&& other) noexcept : ptr_(other.ptr_), life_(other.life_) {
    other.ptr_ = nullptr;
    other.life_ = nullptr;
  }
  Ref& operator=(Ref other) noexcept {
    std::swap(ptr_, other.ptr_);
    std::swap(life_, other.life_);
    return *this;
  }
  ~Ref() { Release(); }

  /// The object, or null once it is gone.
  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* object = get();
    assert(object && "Ref used after its object was destroyed; test it first");
    return object;
  }
  T& operator*() const { return *operator->(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  template <class>
  friend class Ref;

  void Retain() {
    if (life_) ++life_->handles;
  }
  void Release() {
    if (life_ && --life_->handles == 0 && !life_->alive) delete life_;
  }

  T* ptr_ = nullptr;
  detail::Life* life_ = nullptr;
};

}  // namespace engine
