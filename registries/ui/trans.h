#pragma once
// Carrier registry screen: the supplier screen's twin, without contacts nor reports.

#include "registries/ui/people_company.h"

namespace registries {

class TRANS : public CompanyScreen {
    Q_OBJECT
public:
    explicit TRANS(QWidget* parent = nullptr);
};

} // namespace registries
