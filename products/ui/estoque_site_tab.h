#pragma once
// "Site": the web-shop fields of the product (photos, text, featured flag), the site's address and
// the export; the fields live in the screen's FieldSet and are loaded and saved with the record.

#include <QWidget>

namespace products {

class FieldSet;

class SiteTab : public QWidget {
    Q_OBJECT
public:
    SiteTab(FieldSet& fields, QWidget* parent);

private:
    void locatePhoto(const QString& field);
    void sendPhoto(const QString& field);

    FieldSet& m_fields;
};

} // namespace products
