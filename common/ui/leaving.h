#pragma once
// Leaving a field: the rules a screen runs when the user leaves a field (look-ups, formats,
// checks) run when the user moves away from it by Tab, Enter or a click elsewhere in the screen,
// never when another window, a message box, a pop-up or the field's own drop-down list takes the
// focus (the field is still being worked on then).
//   ui::onLeave(box, [this] { lookUp(); });
//   ui::leaveFocusedField(this);   // first thing in a command run from a key or the menu

#include <QEvent>
#include <functional>

class QWidget;

namespace ui {

// Whether a focus-out with this reason is the user leaving the field.
bool isLeaving(Qt::FocusReason reason);
// Whether the event is a focus-out that leaves the field.
bool isLeaving(const QEvent* ev);

// Runs f when the user leaves the field (an editable combo: the combo itself).
void onLeave(QWidget* field, std::function<void()> f);
// Runs f whenever the field gains the focus.
void onEnter(QWidget* field, std::function<void()> f);

// A command leaves the field that has the focus first, whichever way it came (button, menu word,
// function key): the field's leaving rules run before the command. False when a leaving rule
// refused the field's text (refuseLeaving): the command then does nothing. ui::Commands calls it.
bool leaveFocusedField(QWidget* screen);
// Whether a focus-in is leaveFocusedField giving the focus back to the field it just left: no
// entering, so entering rules (select, recompute, reset) must not run on it.
bool isReentry(const QEvent* ev);
// Called by a leaving rule that refuses what the field holds (wrong check digits, a key that
// could not be read): a command that left the field stops.
void refuseLeaving();

} // namespace ui
