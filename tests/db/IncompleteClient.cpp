// A library that loads but is no whole client library: every function the program binds but the last.
// Plain C and no static state, so that the system can unload it again.
#include "Platform.h"

extern "C" {

void* CLIENT_CALL mysql_init(void*) { return nullptr; }
int CLIENT_CALL mysql_options(void*, int, const void*) { return 1; }
void* CLIENT_CALL mysql_real_connect(void*, const char*, const char*, const char*, const char*, unsigned int,
                                     const char*, unsigned long) { return nullptr; }
int CLIENT_CALL mysql_query(void*, const char*) { return 1; }
void* CLIENT_CALL mysql_store_result(void*) { return nullptr; }
void CLIENT_CALL mysql_free_result(void*) {}
unsigned long long CLIENT_CALL mysql_num_rows(void*) { return 0; }
unsigned long long CLIENT_CALL mysql_affected_rows(void*) { return 0; }
unsigned int CLIENT_CALL mysql_errno(void*) { return 1; }
const char* CLIENT_CALL mysql_error(void*) { return "incomplete client"; }

} // extern "C"
