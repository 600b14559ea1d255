#include "platform/rtf/writer.h"

#include <gtest/gtest.h>
