#pragma once

// The kind of a change of the dog's energy bar.
enum ENotifyUpdateEnergyType : int {
    kNotifyUpdateEnergyAdd = 100,
    kNotifyUpdateEnergyLost = 101,
};
