#pragma once
#include <optional>
// What the supplier screen (FORNE) and the carrier screen (TRANS) share: the record boxes, the
// phone, CPF/CNPJ and date boxes, the look-ups, the four moves, save, delete and "Novo". The
// supplier screen adds its bank and line boxes, the contacts and the reports.

#include "registries/core/suppliers.h"
#include "common/ui/document.h"
#include "common/ui/fieldset.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QMenuBar;
class QToolButton;

namespace ui {
class Commands;
}

namespace registries {

// The name box of a people registry: an editable list beside a "..." search button; the button
// and leaving the box both look the typed name up.
struct NameBox {
    QComboBox* box;
    QToolButton* search;
};
NameBox makeNameBox(QWidget* owner, const QString& name, std::function<void()> lookUp);

class CompanyScreen : public QWidget {
    Q_OBJECT
public:
    // Loads the company whose code is in A1. A code that is not stored keeps the boxes for a new
    // company under it; a read that fails is said and leaves no record under the code.
    void BUSCA();

    void save();
    void remove();
    void novo();
    void move(Move m);
    void lookUpByName();

protected:
    CompanyScreen(const CompanyTable& table, const QString& caption, const QStringList& gridHeaders,
                  QWidget* parent);
    // Builds the layout; the supplier screen adds its own boxes through addRow before this ends.
    void build();
    // Stages of the form where the supplier screen adds its boxes: 1 after A11, 2 after A16,
    // 3 after the notes box.
    virtual void addExtraFields(QGridLayout* form, int& row, int stage) { Q_UNUSED(form); Q_UNUSED(row); Q_UNUSED(stage); }
    // Declares the field w under its caption and puts it on a row of the form.
    void addRow(QGridLayout* form, int& row, const QString& caption, QWidget* w, QWidget* extra = nullptr);
    virtual void addExtraCommands(ui::Commands& commands) { Q_UNUSED(commands); }
    // The contacts of the company shown (suppliers).
    virtual void showContacts(const QList<Contact>& list) { Q_UNUSED(list); }
    virtual QList<Contact> contacts() const { return {}; }
    virtual void clearContactEntry() {}

    QLineEdit* lineBox(const QString& name, int maxLength = 0) { return m_f.line(name, {}, maxLength); }
    void phoneBox(QLineEdit* box);
    void documentBox(QLineEdit* box);
    // The document box's leaving rule; wrong check digits empty it, refuse the leaving and send
    // the focus back.
    void checkDocumentBox();

    void fillLists();
    void showCount();
    void load(const CompanyDocument& d);
    // Empties the record's boxes (the code box too unless keepCode) and the contacts.
    void clearRecord(bool keepCode = false);
    CompanyRecord record() const;
    QString boxName(const QString& field) const { return field == QLatin1String("A2") ? QStringLiteral("a2") : field; }

    const CompanyTable& m_table;
    ui::FieldSet m_f{this};
    ui::Commands* m_cmd = nullptr;
    ui::LoadedDocument m_doc{this};  // the company shown as loaded: commands act on it, saves compare with it
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_name = nullptr;     // a2
    QLineEdit* m_code = nullptr;     // A1
    QLineEdit* m_date = nullptr;     // A4
    QLineEdit* m_document = nullptr; // A8
    QPlainTextEdit* m_notes = nullptr; // A34
    QTableWidget* m_list = nullptr;  // Grid2
    QLabel* m_count = nullptr;       // nr
    QStringList m_gridHeaders;
    QString m_documentCaption = QStringLiteral("CNPJ / CPF");
};

} // namespace registries
