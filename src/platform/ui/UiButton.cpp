/*
 * Turns a button's binding texts into calls on components and runs them. Attaching resolves all
 * three lists early; invoke() later brings the cached bindings in line with the public text lists,
 * resolves again those without a live target, and calls each in order. Each bound_ entry runs
 * parallel to the text list of the same Event, so sync() has to come before the two are indexed
 * together.
 */
#include "platform/ui/UiButton.h"

#include <cstring>
#include <exception>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(UiButton)

namespace {

const char* eventName(UiButton::Event e) {
  switch (e) {
    case UiButton::Event::Press: return "onPress";
    case UiButton::Event::Release: return "onRelease";
    case UiButton::Event::Click: return "onClick";
  }
  return "?";
}

// Picks one declared operation out of a component's description.
class OperationFinder : public Describer {
 public:
  explicit OperationFinder(const std::string& name) : name_(name) {}
  void onField(const char*, FieldRef) override {}
  bool wantsOperations() const override { return true; }
  void onOperation(const char* name, std::function<void()> fn) override {
    // The first operation declared under the name wins; later duplicates are ignored.
    if (!found && name_ == name) found = std::move(fn);
  }
  std::function<void()> found;

 private:
  // A reference, so the string passed in must outlive the finder.
  const std::string& name_;
};

}  // namespace

void UiButton::describe(Describer& d) {
  d.field("interactable", interactable);
  d.field("onPress", onPress);
  d.field("onRelease", onRelease);
  d.field("onClick", onClick);
  d.field("pressedColor", pressedColor);
  d.field("disabledColor", disabledColor);
}

void UiButton::onAttached() {
  UiElement::onAttached();
  // Early, so a wrong binding in scene data shows when the scene loads, not on first touch.
  resolveAll();
}

std::vector<std::string>& UiButton::list(Event event) {
  switch (event) {
    case Event::Press: return onPress;
    case Event::Release: return onRelease;
    case Event::Click: break;
  }
  return onClick;
}

void UiButton::sync(const std::vector<std::string>& texts, std::vector<Binding>& bound) {
  if (bound.size() != texts.size()) bound.resize(texts.size());
  // A changed text gets a fresh binding, which drops the old target and lets a new error be
  // logged.
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (bound[i].text != texts[i]) bound[i] = Binding{texts[i], {}, {}, false};
}

void UiButton::resolveAll() {
  for (Event e : {Event::Press, Event::Release, Event::Click}) {
    auto& bound = bound_[static_cast<int>(e)];
    sync(list(e), bound);
    for (Binding& b : bound) resolve(b, e);
  }
}

std::string UiButton::where(const Binding& b, Event event) const {
  return "UiButton on \"" + gameObject().path() + "\": " + eventName(event) + " binding \"" +
         b.text + "\": ";
}

bool UiButton::resolve(Binding& b, Event event) {
  b.target.reset();
  b.call = nullptr;
  std::string missing;
  const std::size_t dot = b.text.rfind('.');
  // Searching back from the last dot lets the path itself hold dots and colons: "A.b:C.d" has its
  // dot at 5 and colon at 3, giving path "A.b", type "C" and operation "d".
  const std::size_t colon = dot == std::string::npos ? std::string::npos : b.text.rfind(':', dot);
  // Also refuses an empty path, type or operation, as in ":T.op", "A:.op" and "A:T.".
  if (colon == std::string::npos || colon == 0 || dot == colon + 1 || dot + 1 == b.text.size()) {
    missing = "expected \"ObjectPath:TypeName.operation\"";
  } else {
    const std::string path = b.text.substr(0, colon);
    const std::string type = b.text.substr(colon + 1, dot - colon - 1);
    const std::string op = b.text.substr(dot + 1);
    GameObject* obj = engine().scene().findByPath(path);
    if (!obj) obj = engine().keptScene().findByPath(path);
    Component* target = nullptr;
    if (obj)
      for (const auto& c : obj->components())
        if (std::strcmp(c->typeName(), type.c_str()) == 0) {
          target = c.get();
          break;
        }
    if (!obj) {
      missing = "no object \"" + path + "\"";
    } else if (!target) {
      missing = "\"" + path + "\" has no " + type + " component";
    } else {
      OperationFinder finder(op);
      target->describe(finder);
      if (!finder.found) {
        missing = type + " declares no operation \"" + op + "\"";
      } else {
        b.target = target;
        b.call = std::move(finder.found);
        return true;
      }
    }
  }
  // The flag stays set until sync() replaces the binding, so retries on later events do not repeat
  // the message.
  if (!b.reported) engine().log().error(where(b, event) + missing);
  b.reported = true;
  return false;
}

void UiButton::invoke(Event event) {
  const Ref<Component> self(this);
  auto& bound = bound_[static_cast<int>(event)];
  // A reference to the live list: entries a call appends still run in this pass.
  const std::vector<std::string>& texts = list(event);
  // By index and re-synced each step: an operation may change the lists.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    sync(texts, bound);
    Binding& b = bound[i];
    if (!b.target && !resolve(b, event)) continue;
    // A copy: the call may destroy this button and its bindings with it.
    const std::function<void()> call = b.call;
    // Built before the call, like the engine reference below, because the handlers may run after
    // this button is gone.
    const std::string context = where(b, event);
    Engine& e = engine();
    try {
      call();
    } catch (const std::exception& ex) {
      e.log().error(context + ex.what());
    } catch (...) {
      e.log().error(context + "unknown fault");
    }
    // texts and bound belong to the button, so the loop must not touch them once it is destroyed.
    if (!self) return;
  }
}

}  // namespace hs
