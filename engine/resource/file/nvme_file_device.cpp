#include "engine/resource/file/nvme_file_device.h"

namespace rk::fnd {

const FileDeviceClass NvmeFileDevice::ClassRecord{&FileDevice::FileDeviceBase::ClassRecord};

NvmeFileDevice::NvmeFileDevice(qel::fnd::IAllocator* allocator, Win32FileAccess* fileAccess)
    : FileDeviceBase(allocator), fileAccess_(fileAccess) {}

}  // namespace rk::fnd
