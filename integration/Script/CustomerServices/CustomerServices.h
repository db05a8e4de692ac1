// Qor::CustomerServices: the app's one customer-service object, made on first use and kept for the
// running host. Main thread.
#pragma once

#include "integration/Script/CustomerServices/ICustomerService.h"

namespace Qor {

class CustomerServices {
public:
    // Null only while no host runs.
    static ICustomerService* Instance();
};

}  // namespace Qor
