/*
 * Declares the supplier screen as a CompanyScreen whose overrides add a product line, bank and
 * carrier boxes, and a contact grid that passes to and from the base as a list of Contact.
 */
#pragma once
// Supplier registry screen, with the supplier's contact people.

#include "registries/ui/people_company.h"

namespace registries {

class FORNE : public CompanyScreen {
    Q_OBJECT
public:
    explicit FORNE(QWidget* parent = nullptr);

    void addContact();       // Command1 "<<"
    void fillCarriers();     // Command8 "<<"
    void reports();          // "Relatórios"

protected:
    void addExtraFields(QGridLayout* form, int& row, int stage) override;
    void addExtraCommands(ui::Commands& commands) override;
    void showContacts(const QList<Contact>& list) override;
    QList<Contact> contacts() const override;
    void clearContactEntry() override;

private:
    QComboBox* m_carrier = nullptr;   // A24
    QLineEdit* m_contactName = nullptr;
    QLineEdit* m_contactMail = nullptr;
    QLineEdit* m_contactBirthday = nullptr;
    // Holds the contacts themselves; there is no separate list to keep in step.
    QTableWidget* m_contacts = nullptr;  // Grid1
};

} // namespace registries
