namespace Tavrix
{
    // The banner of the scene "Main": the scene stores its fields, restored when the scene loads.
    public class BattleBanner
    {
        public string title;
        public int waveCount;
        public bool showGrid;

        // The scene component that hosts it.
        public object scriptObj { get; set; }
    }
}
