// scratch
#include <gtest/gtest.h>
