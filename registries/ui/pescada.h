#pragma once
// Name picker: names and nicknames containing a typed text; a double-click loads the customer.

#include <QDialog>
#include <QVariantMap>

class QLineEdit;
class QListWidget;

namespace registries {

class PESCADA : public QDialog {
    Q_OBJECT
public:
    explicit PESCADA(QWidget* parent = nullptr);

    void search();
    // Loads the first customer whose name (or nickname) is the chosen entry; closes when found.
    void chooseName(const QString& name);
    void chooseNickname(const QString& nickname);

signals:
    void customerChosen(const QVariantMap& row);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void load(const QString& field, const QString& value);

    QLineEdit* m_name;
    QListWidget* m_names;
    QListWidget* m_nicknames;
    QLineEdit* m_text1;
    QLineEdit* m_text3;
};

} // namespace registries
