// A library that loads but is no whole client library: every function the program binds but the last.
// Plain C and no static state, so that the system can unload it again.
extern "C" {

void* mysql_init(void*) { return nullptr; }
int mysql_options(void*, int, const void*) { return 1; }
void* mysql_real_connect(void*, const char*, const char*, const char*, const char*, unsigned int, const char*,
                         unsigned long) { return nullptr; }
int mysql_query(void*, const char*) { return 1; }
void* mysql_store_result(void*) { return nullptr; }
void mysql_free_result(void*) {}
unsigned long long mysql_num_rows(void*) { return 0; }
unsigned long long mysql_affected_rows(void*) { return 0; }
unsigned int mysql_errno(void*) { return 1; }
const char* mysql_error(void*) { return "incomplete client"; }

} // extern "C"
