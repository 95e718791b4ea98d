// LibraryState: what command families keep between commands, owned by the interpreter state.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace sora {

// A family keeps its state (open files, the open INI file, a running search,
// the program's container …) in an object of a type it defines; the core
// holds these objects without knowing their types.  An object is made on
// first use and lives until it is released or the interpreter state dies;
// objects die in the reverse order of their creation, so state made later
// (which may refer to earlier state) goes first.
class LibraryState {
 public:
  LibraryState() = default;
  ~LibraryState() { Clear(); }
  LibraryState(const LibraryState&) = delete;
  LibraryState& operator=(const LibraryState&) = delete;

  // The family's state, made (default-constructed) when missing.
  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    Owner owner(new T(), &Destroy<T>);
    T& object = *static_cast<T*>(owner.get());
    slots_.push_back(Slot{KeyOf<T>(), std::move(owner)});
    return object;
  }

  // The family's state, or nullptr when it has none.
  template <class T>
  T* Find() {
    for (Slot& slot : slots_)
      if (slot.key == KeyOf<T>()) return static_cast<T*>(slot.object.get());
    return nullptr;
  }

  // Destroys the family's state now (nothing when it has none); the next
  // Get makes a fresh one.
  template <class T>
  void Release() {
    for (auto slot = slots_.begin(); slot != slots_.end(); ++slot) {
      if (slot->key != KeyOf<T>()) continue;
      // The object is destroyed after it has left the list, so a destructor
      // that looks at the list finds it gone.
      Owner object = std::move(slot->object);
      slots_.erase(slot);
      return;
    }
  }

  // Destroys every family's state, latest first.
  void Clear() {
    while (!slots_.empty()) {
      Owner object = std::move(slots_.back().object);
      slots_.pop_back();
    }
  }

 private:
  using Owner = std::unique_ptr<void, void (*)(void*)>;
  struct Slot {
    const void* key;
    Owner object;
  };

  // One address per type: the key needs neither RTTI nor a registry of ids.
  template <class T>
  struct Tag {
    static constexpr char id = 0;
  };
  template <class T>
  static const void* KeyOf() {
    return &Tag<T>::id;
  }
  template <class T>
  static void Destroy(void* object) {
    delete static_cast<T*>(object);
  }

  std::vector<Slot> slots_;
};

}  // namespace sora
