#pragma once
// Typed, unsaved input. A user's edit in a field (a key typed, an item chosen, a box ticked: the
// field behaviour of installFieldBehaviour notices it) marks the field's screen. A screen that
// stores what is typed (a ui::LoadedDocument bound to it) asks kConfirmLeaving, No the default,
// before it closes over such input, however it closes: Esc, Volta, the window's close. Loading,
// saving or clearing the document settles what was typed. Screens that store nothing (report
// filters, searches, menus) bind no document and close without a question.
//
//   ui::LoadedDocument m_doc{this};       // the screen stores what is typed
//   ... m_doc.loaded(...), m_doc.saved(...), m_doc.clear() or m_doc.stored() settle it

#include <QString>

class QWidget;

namespace ui {

inline const QString kConfirmLeaving = QStringLiteral("Confirma saída?");

// The screen stores what is typed: closing it over unsaved input asks first.
void holdDocument(QWidget* screen);
bool holdsDocument(const QWidget* screen);

// A user's edit in field marks its screen (unless the field is outside the document).
void markTyped(QWidget* field);
bool hasUnsavedInput(const QWidget* screen);
// What was typed is now loaded over, saved or cleared.
void settle(QWidget* screen);
// Typing in this field, or in any field of this page, is no input of the document (a search
// tab's filters).
void outsideDocument(QWidget* w);

// Whether the screen may close now: true when it holds no typed, unsaved input, or when the user
// answers Yes to kConfirmLeaving (what was typed is then given up).
bool mayLeave(QWidget* screen);

} // namespace ui
