// Windows created on first use: the first Get() creates the form hidden and
// runs its creation handler; Unload() destroys it, and the next Get()
// creates it anew from its design values.
//
//   class frmOptions : public gui::Form {
//    public:
//     static frmOptions& Get() { return gui::FirstUse<frmOptions>::Get(); }
//     static bool Exists() { return gui::FirstUse<frmOptions>::Exists(); }
//     static void Unload() { gui::FirstUse<frmOptions>::Unload(); }
//    private:
//     friend class gui::FirstUse<frmOptions>;
//     frmOptions();     // builds the controls with their design values only
//     void OnCreate();  // the creation handler
//   };
#pragma once

namespace kestrova::gui {

// T: a gui::Form with a default constructor that only builds the design
// (it must not reach Get(): the form is not registered yet) and a
// `void OnCreate()` creation handler.
template <typename T>
class FirstUse {
 public:
  static T& Get() {
    if (instance_ == nullptr) {
      // Registered before the handler runs, so a use of the form from inside
      // its own creation (a recompute reading its boxes) finds it.
      instance_ = new T();
      T* created = instance_;
      created->OnCreate();
      // The handler may itself have unloaded the form; hand back a live one.
      if (instance_ == nullptr) return Get();
    }
    return *instance_;
  }

  static bool Exists() { return instance_ != nullptr; }

  // Destroys the form (the Form destructor hands it to the backend's
  // Destroy). Does nothing when it does not exist.
  static void Unload() {
    T* form = instance_;
    instance_ = nullptr;
    delete form;
  }

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace kestrova::gui
