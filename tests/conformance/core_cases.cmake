# The store, records and exchange-format cases.
raf_add_test(store_cases_test
  SOURCES
    image_encoding_cases_test.cc
    header_table_cases_test.cc
    job_directory_cases_test.cc
    record_storage_cases_test.cc
    feature_code_cases_test.cc
  DEPENDS raf_store raf_test_support_lib)
raf_add_test(record_kind_cases_test SOURCES record_kind_cases_test.cc DEPENDS raf_records)
raf_add_test(exchange_cases_test
  SOURCES point_line_cases_test.cc exchange_format_cases_test.cc
  DEPENDS raf_interchange raf_test_support_lib)
# The command line's readings, through the raf commands on real cards.
if(TARGET raf_cli)
  raf_add_test(command_line_cases_test SOURCES command_line_cases_test.cc
    DEPENDS raf_cli raf_test_support_lib)
endif()
