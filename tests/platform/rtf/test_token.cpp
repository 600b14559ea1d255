#include "platform/rtf/token.h"

#include <gtest/gtest.h>
