#pragma once
// The user-interface controls' events as streams. A value stream delivers the control's current value
// once when subscribed, then every change its event reports; a click stream delivers each click.
// Subscribing adds one runtime listener to the control's event, disposing removes it (also when the
// control was destroyed meanwhile). The streams never complete by themselves: tie subscriptions to an
// owner (rx::AddTo) to end them with it.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Event.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

namespace detail {

// A stream of event(owner), optionally starting with current(owner).
template <class T, class C, class Ev, class Cur>
rx::Observable<T> EventStream(C* control, Ev event, Cur current, bool withCurrent) {
  Ref<C> ref(control);
  return rx::Observable<T>([ref, event, current, withCurrent](rx::ObserverPtr<T> observer) -> rx::DisposablePtr {
    auto sink = std::make_shared<rx::Sink<T>>(std::move(observer));
    C* c = ref.Get();
    if (!c) return rx::EmptyDisposable();
    int id = event(*c).AddListener([sink](auto... v) {
      if constexpr (sizeof...(v) == 0) sink->OnNext(T{});
      else sink->OnNext(T(v...));
    });
    if (withCurrent) sink->OnNext(current(*c));
    return rx::MakeDisposable([ref, event, id, sink] {
      sink->Stop();
      // The memory stays while ref holds it, so a destroyed control's listener goes too (its
      // captures would otherwise keep the control alive).
      if (C* kept = ref.Raw()) event(*kept).RemoveListener(id);
    });
  });
}

}  // namespace detail

// Each click.
inline rx::Observable<rx::Unit> OnClickAsObservable(Button& button) {
  return detail::EventStream<rx::Unit>(
      &button, [](Button& b) -> Event<>& { return b.OnClick(); }, [](Button&) { return rx::Unit{}; }, false);
}
// The state now, then each change.
inline rx::Observable<bool> OnValueChangedAsObservable(Toggle& toggle) {
  return detail::EventStream<bool>(
      &toggle, [](Toggle& t) -> Event<bool>& { return t.OnValueChanged(); }, [](Toggle& t) { return t.IsOn(); }, true);
}
// The value now, then each change.
inline rx::Observable<float> OnValueChangedAsObservable(Slider& slider) {
  return detail::EventStream<float>(
      &slider, [](Slider& s) -> Event<float>& { return s.OnValueChanged(); }, [](Slider& s) { return s.Value(); }, true);
}
// The value now, then each change.
inline rx::Observable<float> OnValueChangedAsObservable(Scrollbar& bar) {
  return detail::EventStream<float>(
      &bar, [](Scrollbar& s) -> Event<float>& { return s.OnValueChanged(); }, [](Scrollbar& s) { return s.Value(); },
      true);
}
// The chosen index now, then each change.
inline rx::Observable<int> OnValueChangedAsObservable(Dropdown& dropdown) {
  return detail::EventStream<int>(
      &dropdown, [](Dropdown& d) -> Event<int>& { return d.OnValueChanged(); }, [](Dropdown& d) { return d.Value(); },
      true);
}
// The text now, then each edit.
inline rx::Observable<std::string> OnValueChangedAsObservable(InputField& field) {
  return detail::EventStream<std::string>(
      &field, [](InputField& f) -> Event<std::string>& { return f.OnValueChanged(); },
      [](InputField& f) { return f.GetText(); }, true);
}

}  // namespace engine::ui
