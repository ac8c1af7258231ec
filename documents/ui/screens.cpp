#include "documents/screens.h"

#include "common/ui/screens.h"

namespace documents {

void registerScreens()
{
}

} // namespace documents
