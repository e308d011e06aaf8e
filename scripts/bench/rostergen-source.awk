# Writes a large party source for the benchmark: `trainers` sections (10000 unless
# given with -v trainers=N), six members each, every trainer and member key in use.
# The names are made from small word lists, so the source is varied but repeatable.
# With -v errors=1 every trainer has one error instead (a lowercase "yes" where a
# boolean must be "Yes" or "No"), for the cost of showing many diagnostics.
BEGIN {
    if (trainers == "") trainers = 10000
    split("Flintmole Glimmerfin Thornbuck Emberwisp Cragmaw Dewdrake Mossling Voltmire " \
          "Pebblit Frostquill Galehawk Duskmoth Sunpetal Ironcrab Reedfox Cinderhorn", species, " ")
    split("Dig Claw|Rock Toss|Water Jet|Gale Slash|Coal Spit|Spark Lash|Vine Lash|Ice Needle|" \
          "Horn Rush|Quick Dive|Mud Slap|Tidal Surge|Flame Ram|Sap Tether|Hunker|Nest Down", moves, "|")
    split("Tansy Seed|Quince Seed|Kiln Coal|Snack Pouch|Hooked Talon|Static Coil|Hard Shell|Wraith Ribbon", items, "|")
    split("Hardy Bold Modest Calm Timid Jolly Adamant Impish", natures, " ")
    split("Cragwalker|Netcaster|Archivist|Trailguard|Milkmaid|Stable Boy|Socialite|Hermit", classes, "|")
    split("Hawk Sight|Charged Fur|Rootswell|Kindle Heart|Rain Glide|Stone Skin|Thorn Hide|Drift Shroud", abilities, "|")
    split("Fire Water Grass Rock Ice Ghost Steel Dragon", types, " ")
    split("Easy Normal Hard", difficulties, " ")

    print "#pragma rostergen level 30"
    print "#pragma rostergen ivs 20 HP / 20 Atk / 20 Def / 20 SpA / 20 SpD / 20 Spe"
    print ""
    for (t = 1; t <= trainers; t++) {
        k = t % 8 + 1
        printf "=== %s_%05d ===\n", (t % 50 == 0 ? "PARTNER" : "TRAINER"), t
        printf "Name: %s %d\n", classes[k], t % 1000
        printf "Class: %s\n", classes[k]
        printf "Pic: %s %s\n", classes[k], (t % 2 ? "M" : "F")
        printf "Gender: %s\n", (t % 2 ? "Male" : "Female")
        printf "Music: %s\n", classes[(t + 3) % 8 + 1]
        printf "Items: Full Tonic / %s\n", items[k]
        printf "Double Battle: %s\n", (errors ? "yes" : t % 4 == 0 ? "Yes" : "No")
        printf "AI: Avoid Duds / Go For Knockout / Weigh Options\n"
        printf "Mugshot: Purple\n"
        printf "Starting Status: Rain\n"
        printf "Difficulty: %s\n", difficulties[t % 3 + 1]
        printf "Party Size: 4\n"
        printf "Pool Rules: Storm Pairs\n"
        printf "Pool Pick Functions: Lowest Level\n"
        printf "Pool Prune: Random\n"
        print ""
        for (m = 1; m <= 6; m++) {
            s = (t * 7 + m * 3) % 16 + 1
            printf "Buddy %d (%s) (%s) @ %s\n", m, species[s], (m % 2 ? "M" : "F"), items[(t + m) % 8 + 1]
            printf "EVs: 252 HP / 4 Atk / 252 Spe\n"
            printf "IVs: 31 HP / 31 Atk / 31 Def / 31 SpA / 31 SpD / 31 Spe\n"
            printf "Ability: %s\n", abilities[(s + m) % 8 + 1]
            printf "Level: %d\n", 20 + (t + m) % 60
            printf "Ball: Gala Sphere\n"
            printf "Happiness: %d\n", (t * m) % 256
            printf "%s Nature\n", natures[(t + m) % 8 + 1]
            printf "Shiny: %s\n", (m == 6 ? "Yes" : "No")
            if (m % 2) {
                printf "Overdrive Level: %d\n", m
                printf "Colossus: %s\n", (m == 1 ? "Yes" : "No")
            } else {
                printf "Aura Type: %s\n", types[(t + m) % 8 + 1]
            }
            printf "Tags: Lead / Storm Caller\n"
            for (v = 0; v < 4; v++)
                printf "- %s\n", moves[(s + m + v * 5) % 16 + 1]
            print ""
        }
    }
}
