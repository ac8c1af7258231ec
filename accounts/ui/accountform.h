#pragma once
// The field layout shared by the settlement screen and the settled-account view: one account's
// fields with their captions, the interest fields, the status line and the command bar.

#include "accounts/core/settlement.h"
#include "common/ui/commands.h"
#include "common/ui/fieldset.h"

#include <QWidget>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace accounts {

class AccountForm : public QWidget {
    Q_OBJECT
public:
    // The account the screen shows, by code (the opener's NN); loaded when the screen is shown.
    void setCode(const QString& code);
    QString code() const;

protected:
    enum class Kind { Settlement, SettledView };
    AccountForm(Kind kind, QWidget* parent);

    // A command of the bar along the top.
    QPushButton* addButton(const QString& name, const QString& caption, std::function<void()> run);
    // Reads the account of NN and fills the fields; false when there is none.
    bool loadFields(StoredAccount* loaded);
    // The fields as typed, for the core; an amount that does not read is refused through r.
    SettlementForm form(ui::Reading& r) const;
    // Fills a combo's list, keeping the shown text.
    static void fillList(QComboBox* c, const QStringList& items);

    void showEvent(QShowEvent* ev) override;
    virtual void load() = 0;

    QLabel* m_status = nullptr;   // TT
    QLineEdit* m_code = nullptr;  // NN
    QBoxLayout* m_bar = nullptr;  // commands along the top
    QGridLayout* m_extra = nullptr;  // the row below the interest fields
    ui::FieldSet m_f{this};
    ui::Commands* m_commands = nullptr;

private:
    bool m_loaded = false;
};

} // namespace accounts
