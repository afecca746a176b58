#pragma once

class GameManager;

// Makes a restored dealership agree with itself before anything plays on it. The save is read as one
// transaction's worth, but it is the player's file: a stand's bike that purchasedCars lacks is added to the
// list; a record of purchasedCars that no stand shows goes to the used bikes waiting for a stand (never
// lost); a ride record of playerCars without the ride's model goes there too, and a ride without a record
// gets one; a stand for sale without a bike is emptied; an asking price outside its bike's band leaves the
// bike waiting for a new price; an offer that is not a positive amount up to the asking price is dropped.
// Each change is logged with the stand and the bike.
class DealershipReconciler {
public:
    // How many things were put right.
    static int Reconcile(GameManager& registry);
};
