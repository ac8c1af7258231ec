#pragma once
// The agenda screen AGENDA and its dialogs: the holidays AGENDA2, the search and print AGENDA3
// and the automatic scheduling AGENDA4.

#include "common/snapshot.h"
#include "common/ui/listentry.h"
#include "common/ui/toolkit.h"
#include "service/core/agenda.h"

#include <QDate>
#include <QDialog>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;
class QTimer;

namespace ui {
class PagedModel;
}

namespace service {

inline const QString kAgendaScreen = QStringLiteral("AGENDA");
inline const QString kHolidaysScreen = QStringLiteral("AGENDA2");
inline const QString kAgendaSearchScreen = QStringLiteral("AGENDA3");
inline const QString kSchedulingScreen = QStringLiteral("AGENDA4");

class AGENDA : public QWidget {
    Q_OBJECT
public:
    explicit AGENDA(QWidget* parent = nullptr);
    // Clears the entry fields for a new entry and refreshes the look-ahead lists.
    void limpa();
    // Today into the date field and the look-ahead lists from today.
    void tigri();
    QDate listedDay() const { return m_listed; }

private:
    void save();
    void remove();
    void leaveDate();
    void listDay(const QDate& d);
    void listAll();
    void stepDay(int days);
    void today();
    void lookAhead(const QDate& from);
    void move(Step step);
    void loadCode(const QString& codigo);
    void showEntry(const AgendaEntry& e);
    void editList(const QString& file, const QString& field, const ui::ListEntryWords& words);
    void fillList(const QString& file, const QString& field);
    void pickDate();
    AgendaEntry entry() const;
    bool checked();

    ui::FieldSet m_f{this};
    QLabel* m_code = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_today = nullptr;
    QLabel* m_weekday = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_caption = nullptr;
    QTableView* m_day = nullptr;
    ui::PagedModel* m_dayModel = nullptr;
    QTableWidget* m_ahead[3] = {};
    QTimer* m_timer = nullptr;
    std::optional<db::Snapshot> m_loaded;
    QDate m_listed;
    bool m_listingAll = false;  // the day list shows every entry ("> VER TODOS")
};

class AGENDA2 : public QDialog {
    Q_OBJECT
public:
    explicit AGENDA2(QWidget* parent = nullptr);

private:
    void fill();
    void save();
    void remove(int row);
    ui::FieldSet m_f{this};
    QTableWidget* m_list = nullptr;
};

class AGENDA3 : public QDialog {
    Q_OBJECT
public:
    explicit AGENDA3(QWidget* parent = nullptr);

private:
    void list(const QString& group);
    void print();
    void pickDate(const QString& field);
    ui::FieldSet m_f{this};
    QTableView* m_grid = nullptr;
    ui::PagedModel* m_model = nullptr;
    QLabel* m_total = nullptr;
    // The listing the print acts on: its period and group.
    QDate m_from, m_to;
    QString m_group;
};

class AGENDA4 : public QDialog {
    Q_OBJECT
public:
    explicit AGENDA4(QWidget* parent = nullptr);

private:
    void byWeekday();
    void byMonthDay();
    void run(Schedule s, QLabel* code);
    ui::FieldSet m_f{this};
    QLabel* m_walked = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_xc = nullptr;
};

} // namespace service
