#pragma once
// Name picker: names and nicknames containing a typed text; a double-click loads the customer.
// Both lists read their rows as they are shown.

#include <QDialog>
#include <QVariantMap>

class QLineEdit;
class QListView;
namespace ui { class PagedModel; }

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
    QListView* m_names;
    QListView* m_nicknames;
    ui::PagedModel* m_nameRows;
    ui::PagedModel* m_nicknameRows;
    QLineEdit* m_text1;
    QLineEdit* m_text3;
};

} // namespace registries
