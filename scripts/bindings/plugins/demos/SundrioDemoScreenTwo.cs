using OrvexEngine;

// The utility plug-in's third demo: activity views, the review prompt, the
// photo picker with the picked image shown on this object's material, push
// registration and the photo album.
public class SundrioDemoScreenTwo : DemoGUIBase
{
    string savedImagePath;

    void OnEnable()
    {
        SundrioManager.imageSavedToDocumentsEvent += OnImageSaved;
    }

    void OnDisable()
    {
        SundrioManager.imageSavedToDocumentsEvent -= OnImageSaved;
    }

    void OnImageSaved(string path)
    {
        savedImagePath = path;
    }

    void OnGUI()
    {
        BeginColumn();
        if (GUILayout.Button("Activity view"))
        {
            SundrioBinding.ShowActivityView();
            StartCoroutine(DeferredSteps.HideActivityViewLater(SundrioBinding.HideActivityView));
        }
        if (GUILayout.Button("Bezel with a label"))
        {
            SundrioBinding.ShowBezelActivityViewWithLabel("Loading");
            StartCoroutine(DeferredSteps.HideActivityViewLater(SundrioBinding.HideActivityView));
        }
        if (GUILayout.Button("Ask for a review"))
            SundrioBinding.AskForReview(3, 24, "Like the game?", "Please rate it", "123456789");
        if (GUILayout.Button("Pick a photo"))
            SundrioBinding.PromptForPhoto(256);
        if (GUILayout.Button("Urban Airship credentials"))
            SundrioBinding.SetUrbanAirshipCredentials("application key", "application secret");
        if (GUILayout.Button("Register for push"))
            SundrioBinding.RegisterForRemoteNotifications(7);
        EndColumn(true);
        if (GUILayout.Button("Enabled push types"))
            Debug.Log("enabled push types: " + SundrioBinding.GetEnabledRemoteNotificationTypes());
        if (savedImagePath != null)
        {
            if (GUILayout.Button("Show the photo"))
                StartCoroutine(SundrioManager.TextureFromFileAtPath("file://" + savedImagePath, ShowTexture,
                                                                    ShowError));
            if (GUILayout.Button("Save it to the album"))
                SundrioBinding.SaveImageToPhotoAlbum(savedImagePath);
            if (GUILayout.Button("Its size"))
                Debug.Log("image size: " + SundrioBinding.GetImageSize(savedImagePath));
        }
        EndColumn();
    }

    void ShowTexture(Texture2D texture)
    {
        renderer.material.mainTexture = texture;
    }

    void ShowError(string error)
    {
        SundrioBinding.ShowAlertWithTitleMessageAndButton("Error", error, "OK");
        Debug.Log("the photo did not load: " + error);
    }
}
