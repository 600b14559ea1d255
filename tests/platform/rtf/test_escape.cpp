#include "platform/rtf/escape.h"

#include <gtest/gtest.h>
