/*
 * Compares a list read back with the plain list that was written and stops at the first
 * difference. Both SameList overloads check the ownership flag, the number of persons and the
 * number of slots first, then hand each person to the SamePerson overload that fits the type read.
 */
#include "BenchChecks.h"

namespace {

bool SamePerson(const TPersonne& read, const TPlainPerson& written) {
    return read.Nom() == written.Nom && read.Prenom() == written.Prenom && read.fAge == written.Age;
}

bool SamePerson(const TPlainPerson& read, const TPlainPerson& written) {
    return read.Nom == written.Nom && read.Prenom == written.Prenom && read.Age == written.Age;
}

} // namespace

bool SameList(const TPlainList& read, const TPlainList& written) {
    if (read.OwnsObjects != written.OwnsObjects || read.Capacity != written.Capacity ||
        read.Persons.size() != written.Persons.size())
        return false;
    for (std::size_t i = 0; i < read.Persons.size(); ++i)
        if (!SamePerson(read.Persons[i], written.Persons[i]))
            return false;
    return true;
}

bool SameList(const TObjectList<TPersonne>& read, const TPlainList& written) {
    if (read.OwnsObjects() != written.OwnsObjects ||
        static_cast<std::size_t>(read.Count()) != written.Persons.size() ||
        read.Items().size() != written.Capacity)
        return false;
    for (std::size_t i = 0; i < read.Items().size(); ++i) {
        const TPersonne* person = read.Items()[i];
        // Slots past the written persons must be empty: with 3 persons and 4 slots, slots 0 to 2
        // are compared and slot 3 must be null.
        if (i < written.Persons.size()
                ? person == nullptr || !SamePerson(*person, written.Persons[i])
                : person != nullptr)
            return false;
    }
    return true;
}
