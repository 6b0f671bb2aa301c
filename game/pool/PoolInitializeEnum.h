// PoolInitializeEnum: when a PoolController creates the pools of its templates.
#pragma once

#include <boost/describe/enum.hpp>

namespace Zorel::Pool {

enum class PoolInitializeEnum {
    OnCreate = 0,      // when the controller is created
    OnFirstFrame = 1,  // on the controller's first frame
    Script = 2,        // on CreateAllAssignedPools, or lazily on the first request for a pool
};
BOOST_DESCRIBE_ENUM(PoolInitializeEnum, OnCreate, OnFirstFrame, Script)

}  // namespace Zorel::Pool
