#pragma once
// Forwarders to the screen toolkit (common/ui), kept while the counter screens move onto it:
// use ui::onEnter / ui::onLeave (with the open-pop-up guard) and ui::decimalBox directly.

#include "common/ui/fields.h"
#include "common/ui/leaving.h"

#include "common/core/keyfilters.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

namespace frontdesk {

inline void onEnter(QWidget* w, std::function<void()> f) { ui::onEnter(w, std::move(f)); }
inline void onLeave(QWidget* w, std::function<void()> f) { ui::onLeave(w, std::move(f)); }

// Digits and one decimal comma; an empty box stays empty on leaving, a typed one as typed.
inline void decimalBox(QLineEdit* box)
{
    ui::decimalBox(box, ui::Decimal::Quantity);
    ui::setEmptyText(box, QString());
}

} // namespace frontdesk
