// Msg_Framework_bi_kinesis_pb_client: registers the twelve analytics record types with the
// message registry, so that a stored record can be read back by its type's simple name. Run once
// at start-up (again does no harm), before the first stored record is read; any thread.
#pragma once

class Msg_Framework_bi_kinesis_pb_client {
public:
    static void Initlize();
    // The same as Initlize.
    static void HotFix_Initlize();
};
