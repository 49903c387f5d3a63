/*
 * Adds and renames sites, each write inside one SqlTransaction together with its change-log row,
 * and words a site for the log. The text of a name is checked before the transaction opens;
 * whether another site has it is looked up inside, in the same transaction as the write. A request
 * the rules turn down comes back as Refused and a store error as Failed, and on those early
 * returns the transaction's destructor does the rollback.
 */
#include "record/site_writes.h"

#include "record/record_store.h"
#include "record/sql_transaction.h"
#include "record/text_limit.h"
#include "record/write_refusal.h"

namespace densilab {
namespace {

WriteOutcome Failed(const RecordStore& store) { return WriteOutcome::Failed(store.Error()); }

std::string NameRefusal(RecordStore& store, const std::string& name) {
  // An empty name gives npos as well, so "" and "  " get the same refusal.
  if (name.find_first_not_of(" \t") == std::string::npos) return "el nombre del centro está vacío";
  return TextLimitRefusal(store, {{"el nombre del centro", &name}});
}

bool LogSite(RecordStore& store, const std::string& field, const std::string& oldValue, const std::string& newValue) {
  ChangeRecord change;
  change.subject = "centro";
  change.field = field;
  change.oldValue = oldValue;
  change.newValue = newValue;
  return store.ChangeLog().Add(change);
}

}  // namespace

WriteOutcome AddSite(RecordStore& store, SiteRecord& site) {
  if (std::string refusal = NameRefusal(store, site.name); !refusal.empty()) return WriteOutcome::Refused(refusal);
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  const std::optional<SiteRecord> named = store.Sites().Find(site.name);
  // Find gives nothing both for an absent site and for a failed read. Error() tells them apart, so
  // it is read before the result is.
  if (!store.Error().empty()) return Failed(store);
  if (named) return WriteOutcome::Refused("ya hay un centro llamado " + site.name);
  if (!store.Sites().Add(site) || !LogSite(store, "alta", "", site.name) || !transaction.Commit()) {
    // Add may have set the id before the log row or the commit failed; the caller must not keep
    // the id of a row that was rolled back.
    site.id = 0;
    return WriteFailure(store, transaction, [&] { return "añadir el centro " + site.name; });
  }
  return {};
}

WriteOutcome RenameSite(RecordStore& store, const std::string& oldName, const std::string& newName) {
  if (std::string refusal = NameRefusal(store, newName); !refusal.empty()) return WriteOutcome::Refused(refusal);
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  const std::optional<SiteRecord> site = store.Sites().Find(oldName);
  if (!store.Error().empty()) return Failed(store);
  if (!site) return WriteOutcome::Refused("no hay ningún centro llamado " + oldName);
  const std::optional<SiteRecord> taken = store.Sites().Find(newName);
  if (!store.Error().empty()) return Failed(store);
  // Finding the same site under the new name is no clash, so renaming a site to its present name
  // goes through and is logged.
  if (taken && taken->id != site->id) return WriteOutcome::Refused("ya hay un centro llamado " + newName);
  if (!store.Sites().Rename(site->id, newName) || !LogSite(store, "nombre", oldName, newName) ||
      !transaction.Commit()) {
    return WriteFailure(store, transaction, [&] { return "cambiar el nombre del centro " + oldName; });
  }
  return {};
}

std::string SiteLogName(RecordStore& store, RecordId siteId) {
  if (siteId == 0) return "";
  const std::optional<SiteRecord> site = store.Sites().ById(siteId);
  // An id that finds no site is written as its number, 12 as "12", so the log row still says which
  // one was meant.
  return site ? site->name : std::to_string(siteId);
}

}  // namespace densilab
