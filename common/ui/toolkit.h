#pragma once
// The screen toolkit: the one way to build a screen. Each header says how to use it.
//   fieldset.h  declared fields with typed access (text, date, decimal by name)
//   fields.h    the shared field behaviour: Enter at once and its order, decimal and date boxes,
//               reading amounts (ui::Reading: "Valor inválido: <caption>.")
//   leaving.h   the one leaving hook (ui::onLeave, with the open-pop-up guard)
//   commands.h  buttons, menu words and keys, each leaving the focused field first
//   document.h  the document loaded, the deletion question, the stale-write check, read failures
//   unsaved.h   typed, unsaved input: closing a screen that stores it asks first
//   forms.h     form rows, period boxes, total boxes, the report-screen button row
//   prompter.h  every message and question

#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/forms.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"
#include "common/ui/unsaved.h"
