#pragma once
// Temporary per-bone matrices of one placement refresh or skin preparation:
// on the stack for small skeletons, from the heap for large ones.

#include <cstddef>

#include "Runtime/Utilities/dynamic_array.h"
#include "math/Matrix4x4.h"

class SkinMatrixScratch
{
public:
    // 30 matrices plus alignment slack stay under 2000 bytes of stack.
    static constexpr int kStackMatrices = 30;

    explicit SkinMatrixScratch(int count)
    {
        if (count > kStackMatrices)
        {
            m_Heap.resize_uninitialized(static_cast<size_t>(count));
            m_Data = m_Heap.data();
        }
    }
    SkinMatrixScratch(const SkinMatrixScratch&) = delete;
    SkinMatrixScratch& operator=(const SkinMatrixScratch&) = delete;

    Matrix4x4f* data() { return m_Data; }

private:
    alignas(32) Matrix4x4f m_Stack[kStackMatrices];
    dynamic_array<Matrix4x4f> m_Heap{kMemSkinningTemp};
    Matrix4x4f* m_Data = m_Stack;
};
