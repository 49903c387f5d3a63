#include "record/database_address.h"

#include <gtest/gtest.h>

namespace densilab {
namespace {

TEST(DatabaseAddressTest, LibpqParametersAndServicesAreTakenAndAPasswordNever) {
  const AddressParse tls =
      ParseDatabaseAddress("postgresql://ana@db.hospital:5433/registro?sslmode=verify-full&sslrootcert=%2Fetc%2Fca.crt");
  ASSERT_TRUE(tls.address) << tls.error;
  EXPECT_EQ(tls.address->port, 5433);
  // A vector of pairs, so the order of the parameters counts as well. %2F arrives decoded as a
  // slash, and Describe below writes it as a slash, not as it was typed.
  const std::vector<std::pair<std::string, std::string>> expected{{"sslmode", "verify-full"},
                                                                  {"sslrootcert", "/etc/ca.crt"}};
  EXPECT_EQ(tls.address->parameters, expected);
  EXPECT_EQ(tls.address->Describe(),
            "postgresql://ana@db.hospital:5433/registro?sslmode=verify-full&sslrootcert=/etc/ca.crt");

  // A service may give everything else; its port is then libpq's to find.
  const AddressParse service = ParseDatabaseAddress("postgresql://?service=registro");
  ASSERT_TRUE(service.address) << service.error;
  EXPECT_EQ(service.address->port, 0);
  EXPECT_TRUE(service.address->host.empty());
  EXPECT_EQ(service.address->Describe(), "postgresql://?service=registro");
  // The host is empty although a user and a database are given: with a service named, that is
  // accepted.
  const AddressParse named = ParseDatabaseAddress("postgresql://luis@/registro?service=grupo");
  ASSERT_TRUE(named.address) << named.error;
  EXPECT_EQ(named.address->user, "luis");
  EXPECT_EQ(named.address->database, "registro");

  // The value a%3Bb holds its semicolon only once decoded, so the check must see the decoded text.
  // The last case has neither server nor service, and its error shows the form expected.
  const std::pair<const char*, const char*> refused[] = {
      {"postgresql://ana@db/registro?password=secreto", "no puede llevar la contraseña"},
      {"postgresql://ana:secreto@db/registro?service=x", "no puede llevar la contraseña"},
      {"postgresql://ana@db/registro?host=otro", "un parámetro que no se admite: host"},
      {"postgresql://ana@db/registro?sslmode=", "necesita un valor"},
      {"postgresql://ana@db/registro?sslrootcert=a%3Bb", "necesita un valor (sin «;»)"},
      {"postgresql://?sslmode=require", "postgresql://usuario@servidor:puerto/base"},
  };
  for (const auto& [text, says] : refused) {
    SCOPED_TRACE(text);
    const AddressParse parse = ParseDatabaseAddress(text);
    EXPECT_FALSE(parse.address);
    EXPECT_NE(parse.error.find(says), std::string::npos) << parse.error;
    // An error may not repeat the password it refuses, since the message is there to be shown.
    EXPECT_EQ(parse.error.find("secreto"), std::string::npos) << parse.error;
  }
}

}  // namespace
}  // namespace densilab
