#include "common/testing/urlcatcher.h"

#include "moc_urlcatcher.cpp"
