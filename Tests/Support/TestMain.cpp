#include <gtest/gtest.h>

#include "Runtime/Logging/LogAssert.h"

int main(int argc, char** argv)
{
    RecordMainThread();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
