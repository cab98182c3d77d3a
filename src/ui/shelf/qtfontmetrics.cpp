#include "ui/shelf/qtfontmetrics.h"
