#pragma once
// Users and permissions: a user per password, permission lines granted by double click.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace shell {

struct PermissionLine;

class uso : public QWidget {
    Q_OBJECT
public:
    explicit uso(QWidget* parent = nullptr);

    void consult();
    void save(bool change);
    void remove();
    void clear();
    void grantAll();
    void toggle(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillGrid(const QList<PermissionLine>& lines);
    QList<PermissionLine> gridLines() const;
    void checkPassword();
    bool passwordKept() const;

    QComboBox* m_name;
    QLineEdit* m_password;
    QTableWidget* m_grid;
    QString m_keptHash;   // the consulted user's stored hash, kept while the box is untouched
};

} // namespace shell
