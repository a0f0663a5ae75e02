/*
 * Turns the loaded config tables and the authored curves into records in one blob store, and fills
 * the static maps that refer to them. Initialize first calls Release, then makes a new store, then
 * runs BuildMap for each table with a lambda that copies a row into its record. The helpers above
 * it turn texts into ids, flat number lists into pairs and nested lists into parameters per level.
 * Curves come last and are sampled into plain floats. The maps and the store are shared statics
 * with no lock here, so both methods must run while no job reads them.
 */
#include "battle/world/CoreData.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/StringHash.h"
#include "tables/AbilityConfigItem.h"
#include "tables/BuffConfigItem.h"
#include "tables/ConfigFinder.h"
#include "tables/EquipmentConfigItem.h"
#include "tables/LinkageEffectConfigItem.h"
#include "tables/RoleConfigItem.h"
#include "tables/RolePropertyItem.h"

namespace {

using Ecs::BlobBuilder;

// The id of a text column: 0 for a blank text, else the hash of the text without surrounding blanks.
int32_t TextId(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return 0;
    }
    // A non-blank character was found above, so this search cannot fail. For " ab " first is 1 and
    // last is 2, and the two characters between the blanks are hashed.
    const size_t last = text.find_last_not_of(blanks);
    return Engine::StringHash(text.substr(first, last - first + 1));
}

// Keeps one id per text in the same order, blank texts included as 0, so a position in the table's
// list is also the position in the id array.
std::vector<int32_t> TextIds(const std::vector<std::string>& texts) {
    std::vector<int32_t> ids;
    ids.reserve(texts.size());
    for (const std::string& text : texts) {
        ids.push_back(TextId(text));
    }
    return ids;
}

// The entries of a list of (first, second) pairs; an unpaired last number is reported and dropped.
template <class Entry, class Make>
Ecs::BlobArray<Entry> Pairs(BlobBuilder& builder, const std::vector<int32_t>& list, std::string_view table,
                            int32_t rowId, std::string_view column, Make make) {
    // An odd size means at least one element, so list.back() is valid inside this branch. The
    // error does not stop the row: its complete pairs are still built.
    if (list.size() % 2 != 0) {
        Engine::Debug::LogError(std::string(table) + ": row " + std::to_string(rowId) + ", \"" +
                                std::string(column) + "\" holds an odd number of values; the last one, " +
                                std::to_string(list.back()) + ", has no pair and is dropped.");
    }
    std::vector<Entry> entries;
    entries.reserve(list.size() / 2);
    // Testing the second index of the pair keeps both reads in range. With 5 values, k = 0 and 1
    // give the pairs at (0, 1) and (2, 3), and k = 2 stops because 5 is not below 5.
    for (size_t k = 0; 2 * k + 1 < list.size(); ++k) {
        entries.push_back(make(list[2 * k], list[2 * k + 1]));
    }
    return builder.Array<Entry>(entries);
}

// One level's list of a kind: its own list when the kind has one per level, the single list when it
// has one for all, else none.
template <class T>
const std::vector<T>* LevelList(const std::vector<std::vector<T>>& lists, size_t levels, size_t level) {
    if (lists.size() == levels) {
        return &lists[level];
    }
    if (lists.size() == 1) {
        return &lists[0];
    }
    // Reached with no lists, but also with a partial set: 3 lists for 5 levels give nothing to any
    // level, not even to the first three.
    return nullptr;
}

Ecs::BlobArray<AbilityParams> ParamsEachLevel(BlobBuilder& builder,
                                              const std::vector<std::vector<bool>>& bools,
                                              const std::vector<std::vector<int32_t>>& ints,
                                              const std::vector<std::vector<float>>& floats,
                                              const std::vector<std::vector<std::string>>& prefabs) {
    // The kind with the most lists sets the level count. With 5 int lists and 1 float list there
    // are 5 levels, each with its own ints and a copy of the same floats. Four empty kinds give 0
    // levels and an empty result.
    const size_t levels = std::max({bools.size(), ints.size(), floats.size(), prefabs.size()});
    std::vector<AbilityParams> params(levels);
    for (size_t l = 0; l < levels; ++l) {
        AbilityParams& level = params[l];
        // A kind that has no list for this level keeps its default array, so a reader cannot
        // assume that all four arrays are filled.
        if (const auto* list = LevelList(bools, levels, l)) {
            // vector<bool> packs its bits, so the record's bools are copied out one by one.
            const std::unique_ptr<bool[]> values(new bool[list->size()]);
            std::copy(list->begin(), list->end(), values.get());
            level.boolParams = builder.Array<bool>({values.get(), list->size()});
        }
        if (const auto* list = LevelList(ints, levels, l)) {
            level.intParams = builder.Array<int32_t>(*list);
        }
        if (const auto* list = LevelList(floats, levels, l)) {
            level.floatParams = builder.Array<float>(*list);
        }
        if (const auto* list = LevelList(prefabs, levels, l)) {
            level.prefabIdParams = builder.Array<int32_t>(TextIds(*list));
        }
    }
    // Must follow the loop: the entries stored here already hold the arrays built for each level.
    return builder.Array<AbilityParams>(params);
}

// Walks the table from its last row to its first and files one record per row under the row's id.
template <class Row, class Record, class Build>
void BuildMap(CoreData::SettingMap<Record>& map, Ecs::BlobStore& store, Build build) {
    const auto& rows = StaticConfig::ConfigFinder<Row>::All();
    // Sized for one entry per row. The Persistent allocation outlives this call and is given back
    // in Release, which is why Initialize calls that before any map is assigned again.
    map = CoreData::SettingMap<Record>(int(rows.size()), Ecs::Allocator::Persistent);
    // Going backwards, the last row of a repeated id is the first to reach TryAdd, so the
    // direction of the walk matters when a table holds duplicates.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const Row& r = **row;
        // The record is created before TryAdd runs, so each row takes room in the store, even one
        // whose id is already in the map. The map holds only a reference to it.
        map.TryAdd(r.id, store.Create<Record>(
                             [&](BlobBuilder& builder, Record& record) { build(builder, r, record); }));
    }
}

// Matches the Make parameter of Pairs. Both numbers are cut to 8 bits, so table values have to lie
// in 0 to 255; 257 would read as 1.
AbilitySpellData SpellData(int32_t target, int32_t condition) {
    return {EAbilitySpellTarget(uint8_t(target)), EAbilitySpellCondition(uint8_t(condition))};
}

}  // namespace

void CoreData::Initialize(Ecs::World& world, std::shared_ptr<SerializableData> serializableData) {
    // A set hook replaces the whole body, so nothing below runs, the Release call included.
    if (hotfix_Initialize) {
        return hotfix_Initialize.Invoke<void>(world, serializableData);
    }
    // Drops the maps and records of an earlier battle before new ones are built, so Initialize can
    // be called again without a separate Release.
    Release();
    s_records = std::make_unique<Ecs::BlobStore>();
    Ecs::BlobStore& store = *s_records;

    BuildMap<Config::BuffConfigItem>(
        BuffSettingMap, store, [](BlobBuilder& builder, const auto& b, BuffSetting& s) {
            s.id = b.id;
            s.buffEffect = EBuffEffect(uint8_t(b.buff_effect));
            s.duration = b.duration;
            s.triggerInterval = b.trigger_interval;
            s.resetTrigger = b.reset_trigger;
            s.resetTriggerTimer = b.reset_trigger_timer;
            s.resetDurationTimer = b.reset_duration_timer;
            s.tauntSrcEntity = b.taunt_src_entity;
            s.effectId = TextId(b.effect_path);
            s.isDebuff = b.is_debuff;
            s.addProperties = Pairs<PropertyAddSingle>(
                builder, b.add_properties, "role.BuffConfig.json", b.id, "il_add_properties",
                [&](int32_t type, int32_t value) {
                    // The table stores hundredths: the pair (3, 1250) becomes type 3 with the
                    // value 12.5. The buff's own id and source type go into each entry.
                    return PropertyAddSingle{uint8_t(EPropertyAddSingleSrcType::Buff), b.id, uint8_t(type),
                                             float(value) / 100.0f, b.is_multi_prop};
                });
        });

    BuildMap<Config::AbilityConfigItem>(
        AbilitySettingMap, store, [](BlobBuilder& builder, const auto& a, AbilitySetting& s) {
            s.id = a.id;
            s.animNameId = TextId(a.anim_name);
            s.beginSpellTime = a.begin_spell_time;
            s.endSpellTime = a.end_spell_time;
            s.cooldown = a.cooldown;
            s.costEnergy = float(a.cost_energy);
            s.abilityType = uint8_t(a.ability_type);
            s.isPassive = a.is_passive;
            s.isDurativeSpell = a.is_durative_spell;
            s.canMoveWhenSpell = a.can_move_when_spell;
            s.canInterruptWhenMove = a.can_interrupt_when_move;
            s.spellRange = a.spell_range;
            s.priorityCheckArr =
                Pairs<AbilitySpellData>(builder, a.priority_check_list, "role.AbilityConfig.json", a.id,
                                        "il_priority_check_list", SpellData);
            s.abilityActType = uint8_t(a.ability_act_type);
            s.abilityTemplate = EAbilityTemplateType(uint16_t(a.ability_template));
            s.paramsEachLevel =
                ParamsEachLevel(builder, a.bool_params, a.int_params, a.float_params, a.prefab_path_params);
        });

    BuildMap<Config::EquipmentConfigItem>(
        ItemSettingMap, store, [](BlobBuilder& builder, const auto& e, ItemSetting& s) {
            s.id = e.id;
            s.elementType = EElementType(uint8_t(e.element_type));
            s.abilityTemplate = EItemAbilityType(uint16_t(e.ability_template));
            // Items have one flat set of parameters with no split by level, so the lists are
            // stored directly.
            s.intParams = builder.Array<int32_t>(e.int_params);
            s.floatParams = builder.Array<float>(e.float_params);
            s.prefabIdParams = builder.Array<int32_t>(TextIds(e.prefab_path_params));
        });

    BuildMap<Config::LinkageEffectConfigItem>(
        LinkageEffectSettingMap, store, [](BlobBuilder& builder, const auto& l, LinkageEffectSetting& s) {
            s.id = l.id;
            s.paramsEachLevel =
                ParamsEachLevel(builder, l.bool_params, l.int_params, l.float_params, l.prefab_path_params);
        });

    // These records get no arrays, so the builder is unused. The numbers are taken as the table
    // has them, without the division by 100 that the pair lists need.
    BuildMap<Config::RolePropertyItem>(EntityPropertyMap, store,
                                       [](BlobBuilder&, const auto& p, Property& s) {
                                           s.elementType = uint8_t(p.element_type);
                                           s.maxLife = p.max_life;
                                           s.lifeRegen = p.life_regen;
                                           s.maxEnergy = p.max_energy;
                                           s.energyRegen = p.energy_regen;
                                           s.attackDamage = p.attack_dmg;
                                           s.defence = p.defence;
                                           s.damageResist = p.damage_resist;
                                           s.damageCritChance = p.damage_crit_chance;
                                           s.healCritChance = p.heal_crit_chance;
                                           s.critEffect = p.crit_effect;
                                           s.critResist = p.crit_resist;
                                           s.hitRate = p.hit_rate;
                                           s.dodgeRate = p.dodge_rate;
                                           s.blockChance = p.blockChance;
                                           s.blockValue = p.blockValue;
                                           s.chaosAtkChance = p.chaosAtkChance;
                                           s.preciseChance = p.preciseChance;
                                           s.speed = p.speed;
                                           s.elementResist_Water = p.water_resist;
                                           s.elementResist_Fire = p.fire_resist;
                                           s.elementResist_Storm = p.storm_resist;
                                           s.elementResist_Light = p.light_resist;
                                           s.elementResist_Dark = p.dark_resist;
                                       });

    // RoleConfig has no id field, so the map key is the only link from a record back to its row.
    BuildMap<Config::RoleConfigItem>(
        RoleConfigMap, store, [](BlobBuilder& builder, const auto& r, RoleConfig& s) {
            s.growthProperties = Pairs<SimplePropertyAddSingle>(
                builder, r.grow_prop, "role.RoleConfig.json", r.id, "il_grow_prop",
                [](int32_t type, int32_t value) {
                    return SimplePropertyAddSingle{uint8_t(type), float(value) / 100.0f};
                });
            s.fightRadius = r.fight_radius;
            s.attackRange = r.attack_range;
            s.FAPMaxDistance = r.fap_max_dis;
            s.FAPBackDistance = r.fap_back_dis;
        });

    // The conditional yields a temporary vector, either a copy of the asset's list or an empty
    // one; the const reference keeps it alive to the end of the function.
    const auto& curves = serializableData ? serializableData->m_curveDatas : std::vector<TempBlobCurveData>();
    if (!serializableData) {
        // Not fatal: the six table maps are already built, and the curve map is still created
        // below, with no entries.
        Engine::Debug::LogError("CoreData: no settings asset; the battle has no curves.");
    }
    BlobCurveMap = SettingMap<BlobCurveData>(int(curves.size()), Ecs::Allocator::Persistent);
    for (size_t k = 0; k < curves.size(); ++k) {
        const TempBlobCurveData& authored = curves[k];
        int32_t size = authored.size;
        // Without this clamp a negative size would turn into a huge unsigned count for the sample
        // vector.
        if (size < 0) {
            Engine::Debug::LogWarning("CoreData: curve " + std::to_string(k) + " has the size " +
                                      std::to_string(size) + "; it keeps one sample, at 0.");
            size = 0;
        }
        // One more sample than intervals: size 4 gives 5 samples at 0, 0.25, 0.5, 0.75 and 1.
        // BlobCurveData::Evaluate reads array[size] for positions from 1 upwards, so the extra
        // element is required.
        std::vector<float> samples(size_t(size) + 1);
        for (int32_t i = 0; i <= size; ++i) {
            // A curve of size 0 is sampled at 0 alone.
            samples[size_t(i)] = authored.curve.Evaluate(size == 0 ? 0.0f : float(i) / float(size));
        }
        // The key is the curve's position in the asset, so reordering the asset's list changes
        // which curve an index finds.
        BlobCurveMap.TryAdd(int32_t(k),
                            store.Create<BlobCurveData>([&](BlobBuilder& builder, BlobCurveData& c) {
                                c.size = size;
                                c.array = builder.Array<float>(samples);
                            }));
    }
}

void CoreData::Release() {
    if (hotfix_Release) {
        return hotfix_Release.Invoke<void>();
    }
    const auto dispose = [](auto& map) {
        // On the first Initialize no map has been created yet, so each one is checked before it is
        // disposed.
        if (map.IsCreated()) {
            map.Dispose();
        }
    };
    dispose(BuffSettingMap);
    dispose(AbilitySettingMap);
    dispose(ItemSettingMap);
    dispose(LinkageEffectSettingMap);
    dispose(EntityPropertyMap);
    dispose(RoleConfigMap);
    dispose(BlobCurveMap);
    // Comes after the maps, so no map is left holding references to freed records. With no store
    // present, reset does nothing.
    s_records.reset();
}
